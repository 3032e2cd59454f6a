// Which pages of the "Call Types" window a user sees: the major types to a
// user granted CAMSMA, the minor types to one granted CAMSMI; the window
// opens on the minor types only when the major types are not shown. While
// one level is edited the other level's page is hidden.
#pragma once

class TCallTypePages {
public:
    enum Page { Majors = 0, Minors = 1 };

    TCallTypePages(bool majorsRight, bool minorsRight)
        : majorsRight_(majorsRight), minorsRight_(minorsRight) {}

    Page StartPage() const { return !majorsRight_ && minorsRight_ ? Minors : Majors; }
    bool MajorsVisible(bool minorEditing) const { return majorsRight_ && !minorEditing; }
    bool MinorsVisible(bool majorEditing) const { return minorsRight_ && !majorEditing; }

private:
    bool majorsRight_;
    bool minorsRight_;
};
