// The view's answers to the dialogs it opens (each dialog declares the small
// interface it needs; the view implements it here).
#pragma once

class IRefEditorHost;

// The reference trace editor's host: the current view and application.
IRefEditorHost& ViewRefEditorHost();
