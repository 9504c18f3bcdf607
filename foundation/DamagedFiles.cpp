/*
 * Moves a player's file that could not be read aside under a free ".damaged" name, then tells the
 * player about it. KeepDamagedFile picks the name and renames the file. SetAsideDamagedFile wraps
 * that name in the translated message and passes it to the engine notices. ReadPlayerFile runs a
 * read with refusals returned, and calls SetAsideDamagedFile only when that read was refused.
 */
#include "foundation/DamagedFiles.h"

#include <cstdio>

#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"

namespace {

CTranslatedJString DamagedFileString("The file \"%s\" could not be read: it is damaged, or from another version of "
                                     "the game. It was kept as \"%s\". %s",
                                     "one of the player's files could not be read: its name, the name it was kept "
                                     "under, then what the game did without it");

} // namespace

CJString KeepDamagedFile(const char* file) {
    CJString aside;
    // The first free name wins: with "a.sav.damaged" and "a.sav.damaged.2" both taken, n reaches 3
    // and the file becomes "a.sav.damaged.3".
    for (uint32_t n = 1;; ++n) {
        aside = file;
        aside += ".damaged";
        if (n > 1)
            aside.AppendFormat(".%u", n);
        if (!CFile::Exists(aside.GetCharPtr(), kFileNativePath))
            break;
    }
    // When the rename fails, an empty string tells callers the file still lies under its own name;
    // the message then names that name as where it is kept.
    if (std::rename(file, aside.GetCharPtr()) != 0)
        return CJString();
    ForgetFolderListings();                                 // a listing kept still names the file
    return aside;
}

CJString SetAsideDamagedFile(const char* file, const char* whatWasDone) {
    const CJString aside = KeepDamagedFile(file);
    CJString text;
    text.Format(DamagedFileString.GetCharPtr(), file, aside.IsEmpty() ? file : aside.GetCharPtr(),
                whatWasDone ? whatWasDone : "");
    GetEngineNotices()->ShowDamagedFileMessage(text.GetCharPtr());
    return aside;
}

bool ReadPlayerFile(const char* file, CRefusableRead read, void* context, const char* whatWasDone) {
    if (RunWithRefusalsReturned(read, context))
        return true;
    SetAsideDamagedFile(file, whatWasDone);
    return false;
}
