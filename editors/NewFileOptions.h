#pragma once
// The options of the new-file dialog, handed through the lists that can add a
// new file (AlocateAndSetNewFileOptions, AddUsingNewFileOptions). The dialog
// and the option kinds of each list derive from it.

class CNewFileOptions {
public:
    virtual             ~CNewFileOptions() {}
};
