// A statement that tries to load a shared library into the program that runs
// it, and a way to tell whether it did. The probe library's constructor
// writes a marker file; the marker's path is set for this process.
//
//   LibraryProbe probe;
//   RunTheStoredText(probe.LoadStatement());   // whatever path runs SQL
//   EXPECT_FALSE(probe.Loaded());
#pragma once

#include <QString>
#include <QTemporaryDir>

class LibraryProbe {
public:
    LibraryProbe();
    ~LibraryProbe();
    // "select load_extension('<probe library>')".
    QString LoadStatement() const;
    // True once the probe library has been loaded into this process.
    bool Loaded() const;

private:
    QTemporaryDir dir_;
};

// The text every refused load gives somewhere in its message.
QString LoadRefusedText();
