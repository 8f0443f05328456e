// The view's answers to the dialogs it opens (each dialog declares the small
// interface it needs; the view implements it here).
#pragma once

class IRefEditorHost;
class RefPagesHost;

// The reference trace editor's host: the current view and application.
IRefEditorHost& ViewRefEditorHost();
// The host of the reference pages, the reference file dialogs and the trace
// difference: the current view and application.
RefPagesHost& ViewRefPagesHost();
