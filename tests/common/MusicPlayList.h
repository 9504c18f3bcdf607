#pragma once
// The jukebox makes its play list of "Music/" once, in whatever data folder is
// current when it is first used; a test that moves the data folder lists the
// songs of the new one, so that the themes naming their songs find them.

#include "foundation/FileEnum.h"
#include "sound/JukeBox.h"

inline void ListTheMusicFolder() {
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Music/", "wav");
    inputs.AppendAdditionalExtension("ogg");
    CJukeBox::Instance()->BuildFileList(&inputs);
}
