// The timed-measurement dialogs' host: the current application and view.
#pragma once

class ITimedHost;

ITimedHost& ViewTimedHost();
