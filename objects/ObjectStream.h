#pragma once
// Object files: the file objects are read from and written to, and what the
// rest of the system knows of the one being read.

#include "foundation/File.h"

class CJString;

// A file opened for reading or writing objects. Property descriptors read and
// write their values through it: binary values with CFile's operators, text
// lines with its line reader and writer.
class CObjectStream : public CFile {
public:
                        CObjectStream() {}
};

// The name of the object file being read, quoted by fatal not-found reports;
// "Program.EXE" until the first object file is read.
extern CJString LastPropertyFileOpened;
