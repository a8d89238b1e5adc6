#pragma once
// The message and confirm dialog's answer channel to the city: the dialog
// type it was opened with comes back unchanged so the asker can be found.
// Implemented by the city, which outlives the dialog.

class DialogDelegate {
public:
    // The confirm button was pressed; the receiver removes the dialog.
    virtual void buttonDelegate(int dialogType, int value, int unused) = 0;
    // The dialog was cancelled or closed and has finished closing.
    virtual void closeDelegate(int dialogType, int unusedA, int unusedB) = 0;

protected:
    ~DialogDelegate() = default;
};
