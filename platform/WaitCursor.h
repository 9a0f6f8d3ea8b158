#pragma once
// The program-wide hourglass: one wait cursor over all the program's windows while
// something runs, the normal cursors again once it is hidden or the object goes.

class TWaitCursor {
public:
    TWaitCursor() = default;
    ~TWaitCursor() { Hide(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

    // Both may be called any number of times; the cursor is shown at most once.
    void Show();
    void Hide();
    bool Shown() const { return FShown; }

private:
    bool FShown = false;
};
