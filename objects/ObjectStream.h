#pragma once
// Object files: what the rest of the system knows of the one being read.

class CJString;

// The name of the object file being read, quoted by fatal not-found reports;
// "Program.EXE" until the first object file is read.
extern CJString LastPropertyFileOpened;
