/*
 * Implements the song list and the music jukebox. The list's Find tries a name as given, then with
 * its sound extension swapped, then in the legacy-name table. The jukebox keeps a requested song
 * and a fade state. PlayMusic, FadeMusicTo and StopMusic mostly set that state, and
 * CheckOnTheMusic turns it into starting, switching, re-leveling or stopping the stream.
 * CheckOnTheMusic is called by UpdateMusic on each update and at the end of the fade and stop
 * calls, and it plays only while the fade volume is above -3333.
 */
#include "sound/JukeBox.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "foundation/FileEnum.h"
#include "foundation/PathUtils.h"
#include "objects/RemapListIndex.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"

// The one song list is shared by every jukebox and by the music mixer, which indexes into it.
CSoundFileList CJukeBox::PlayList;
CJukeBox* g_pJukeBox = nullptr;

// ---------------------------------------------------------------- song list

CSoundFileList::CSoundFileList() : m_pLegacyNames(nullptr) {}

CSoundFileList::~CSoundFileList() { delete m_pLegacyNames; }

int CSoundFileList::Find(const char* name, uint32_t hint) const {
    if (!name)
        return -1;
    // An exact match is tried first, using the caller's hint.
    int found = CSimpleVirtualArray::Find(name, hint);
    if (found != -1)
        return found;
    CJString swapped;
    if (SwapSoundExtension(name, &swapped)) {
        found = CSimpleVirtualArray::Find(swapped.GetCharPtr(), kArrayAbsent);
        if (found != -1)
            return found;
    }
    // Legacy names are checked last, so a current name always wins over a legacy one.
    return m_pLegacyNames ? m_pLegacyNames->Find(name) : -1;
}

void CSoundFileList::AddRemapLegacyNameEntry(const char* legacyName, const char* name) {
    if (!m_pLegacyNames)
        m_pLegacyNames = new CRemapList;
    // The table is made on the first entry, and the index is looked up now rather than on each
    // Find.
    m_pLegacyNames->Add(legacyName, uint32_t(FindNoFail(name, kArrayAbsent)));
}

// ---------------------------------------------------------------- jukebox

CJukeBox* CJukeBox::Instance() {
    if (!g_pJukeBox) {
        CFileEnumInputs inputs;
        // Songs are gathered from "Music/" with either the wav or the ogg extension.
        inputs.SetFileLookInAndExtension("Music/", "wav");
        inputs.AppendAdditionalExtension("ogg");
        g_pJukeBox = new CJukeBox(&inputs, true);
        // The jukebox is deleted before the sound device shuts down; with no device, this cleanup
        // is never registered.
        if (CSoundDevice* device = CSoundDevice::Instance())
            device->AddPreShutdownCallback(ShutDownJukeBoxCallback);
    }
    return g_pJukeBox;
}

void CJukeBox::ShutDownJukeBoxCallback() {
    delete g_pJukeBox;
    // The pointer is cleared so that a later Instance call builds a fresh jukebox.
    g_pJukeBox = nullptr;
}

CJukeBox::CJukeBox(CFileEnumInputs* inputs, bool unused)
    : CStreamSound(unused), m_Volume(0), m_Fading(0), m_MusicOn(0), m_FadeToNewSong(0), m_FadeDuration(0.0f),
      m_FadeElapsed(0.0f), m_pNextSongCallback(nullptr) {
    // An empty string in either buffer means no song was named.
    m_RequestedSong[0] = m_FadeTarget[0] = '\0';
    if (inputs)
        BuildFileList(inputs);
}

CJukeBox::CJukeBox(bool unused)
    : CStreamSound(unused), m_Volume(0), m_Fading(0), m_MusicOn(0), m_FadeToNewSong(0), m_FadeDuration(0.0f),
      m_FadeElapsed(0.0f), m_pNextSongCallback(nullptr) {
    m_RequestedSong[0] = m_FadeTarget[0] = '\0';
}

void CJukeBox::BuildFileList(CFileEnumInputs* inputs) { PlayList.BuildList(inputs, CFileList::kRandom); }

void CJukeBox::CopyName(char* to, const char* name) {
    if (!name) {
        to[0] = '\0';
        return;
    }
    // At most kNameLength - 1 characters are copied, so the terminator always fits; a
    // 300-character name keeps its first 254.
    const size_t length = strnlen(name, kNameLength - 1);
    memcpy(to, name, length);
    to[length] = '\0';
}

const char* CJukeBox::SongName(uint32_t index) const {
    // Any index at or past the count, including 0xFFFFFFFF, gives null, which later means the next
    // song.
    return index < PlayList.GetNumItems() ? PlayList.GetFilePartialPathName(index) : nullptr;
}

// This only records the request, and any fade in progress is cancelled; the stream changes on the
// next CheckOnTheMusic.
void CJukeBox::PlayMusic(const char* name) {
    CopyName(m_RequestedSong, name);
    m_MusicOn = 1;
    m_Fading = 0;
    m_FadeToNewSong = 0;
    m_FadeDuration = 0.0f;
    m_FadeElapsed = 0.0f;
}

void CJukeBox::PlayMusic(uint32_t index) { PlayMusic(SongName(index)); }

void CJukeBox::FadeMusicTo(float seconds, const char* name) {
    CopyName(m_FadeTarget, name);
    m_FadeDuration = seconds;
    m_FadeElapsed = 0.0f;
    m_FadeToNewSong = 1;
    m_Fading = 1;
    m_MusicOn = 1;
    // The check runs at once, so a silent jukebox starts the current request before the fade
    // begins.
    CheckOnTheMusic();
}

void CJukeBox::FadeMusicTo(float seconds, uint32_t index) { FadeMusicTo(seconds, SongName(index)); }

void CJukeBox::StopMusic(float seconds) {
    m_FadeDuration = seconds;
    m_FadeElapsed = 0.0f;
    // A duration of 0 turns the music off now; any other duration starts a fade-out that
    // UpdateMusic ends by calling StopMusic(0).
    if (seconds == 0.0f)
        m_MusicOn = 0;
    else
        m_Fading = 1;
    m_FadeToNewSong = 0;
    CheckOnTheMusic();
}

int CJukeBox::FadeVolume() const {
    if (m_FadeDuration == 0.0f)
        return m_Volume;
    // The volume runs linearly from m_Volume down to m_Volume - 3333; with m_Volume -500 and 1 of
    // 4 seconds gone, it is -500 + round(-833.25) = -1333.
    const float r = m_FadeElapsed / m_FadeDuration * -3333.0f;
    return m_Volume + int(std::round(r));      // half away from zero
}

void CJukeBox::UpdateMusic(float dt) {
    if (m_Fading) {
        m_FadeElapsed += dt;
        // When a fade finishes it either starts the target song or turns the music off.
        if (m_FadeElapsed >= m_FadeDuration) {
            m_FadeElapsed = 0.0f;
            if (m_FadeToNewSong) {
                // The stored music volume is restored on the stream before the target song is
                // requested.
                SetVolume(m_Volume);
                // An empty target becomes null, which plays the next song.
                PlayMusic(m_FadeTarget[0] ? m_FadeTarget : nullptr);
            } else {
                StopMusic(0.0f);
            }
        }
    }
    CheckOnTheMusic();
}

void CJukeBox::CheckOnTheMusic() {
    // The stream is updated first so that the IsPlaying tests below see its current state.
    Update();
    const int volume = FadeVolume();
    if (m_MusicOn && volume > -3333) {
        if (!IsPlaying()) {
            SetVolume(volume);
            if (m_RequestedSong[0]) {
                char name[kNameLength];
                // The name is copied out before the request is cleared, so a failed start is not
                // retried with the same name.
                CopyName(name, m_RequestedSong);
                m_RequestedSong[0] = '\0';
                Play(name);
            } else {
                // Null lets Play ask the next-song callback or take the list's next song.
                Play(static_cast<const char*>(nullptr));
            }
            if (!IsPlaying())
                m_Volume = -3333;           // no later check tries again until a volume is set
        } else if (m_RequestedSong[0]) {
            // A song requested while another plays is passed to Play, which keeps the stream if it
            // is the same song.
            char name[kNameLength];
            CopyName(name, m_RequestedSong);
            m_RequestedSong[0] = '\0';
            Play(name);
        }
        // The stream's volume is kept in step with the fade on every check.
        if (GetVolume() != volume)
            SetVolume(volume);
    } else if (IsPlaying()) {
        Stop();
    }
}

bool CJukeBox::Play(const char* name) {
    if (name && IsPlaying()) {
        const int index = PlayList.Find(name, kArrayAbsent);
        const char* current = PlayList.GetCurrentFilePartialPathName();
        // The current song is compared without regard to case; asking for it again leaves it
        // playing.
        if (index != -1 && current && !strcasecmp(current, PlayList.GetFilePartialPathName(uint32_t(index))))
            return true;
        // Any other name stops the current song so the request can start.
        CStreamSound::Stop();
    }
    if (IsPlaying())
        return true;
    // An empty list can play nothing.
    if (!PlayList.GetNumItems())
        return false;
    if (!name && m_pNextSongCallback)
        name = m_pNextSongCallback();
    // The list knows the name by its file: an Ogg file serves a ".wav" request.
    const int index = name ? PlayList.Find(name, kArrayAbsent) : -1;
    // A found name is replaced by the list's own stored name; otherwise the name goes through as
    // given, which is null when neither a name nor a callback gave one.
    const char* path = PlayList.GetNextFileFullPathName(index != -1 ? PlayList.GetFilePartialPathName(uint32_t(index))
                                                                    : name);
    // This fails when the list yields no path or the stream does not start.
    return path && CStreamSound::Play(path, 0, false);
}

bool CJukeBox::Play(uint32_t index) { return Play(SongName(index)); }
