#pragma once
// The music player: a stream that plays the songs of "Music/" one after another
// in shuffled order, or a song asked for by name, with fades out and fades to
// another song. It keeps the music volume the mixer and the sound options use,
// and the song list through which songs are named by index. One jukebox,
// made on first use and deleted when the sound device shuts down.

#include <cstdint>

#include "foundation/FileList.h"
#include "sound/StreamSound.h"

class CFileEnumInputs;
class CRemapList;

// A list of songs found with either extension (".wav" or ".ogg") and by legacy names.
class CSoundFileList : public CFileList {
public:
                        CSoundFileList();
                        ~CSoundFileList() override;

    using CFileList::Find;
    int                 Find(const char* name, uint32_t hint = kArrayAbsent) const override;
    void                AddRemapLegacyNameEntry(const char* legacyName, const char* name);

private:
    CRemapList*         m_pLegacyNames;                         // owned; made on first entry
};

class CJukeBox : public CStreamSound {
public:
    static const uint32_t kNameLength = 255;

    static CJukeBox*    Instance();                             // made on first use
    static CSoundFileList PlayList;

                        CJukeBox(CFileEnumInputs* inputs, bool unused);
    explicit            CJukeBox(bool unused);

    void                BuildFileList(CFileEnumInputs* inputs); // shuffled play order
    void                PlayMusic(const char* name);            // null or empty: the next song
    void                PlayMusic(uint32_t index);              // -1: the next song
    void                FadeMusicTo(float seconds, const char* name);
    void                FadeMusicTo(float seconds, uint32_t index);
    void                StopMusic(float seconds);               // 0: at once, and the music stays off
    void                UpdateMusic(float dt);                  // every update
    void                CheckOnTheMusic();
    bool                Play(const char* name);                 // a song now; the one playing is kept
    bool                Play(uint32_t index);
    void                SetNextSongCallback(const char* (*callback)()) { m_pNextSongCallback = callback; }

    void                SetMusicVolume(int volume)              { m_Volume = volume; }
    int                 GetMusicVolume() const                  { return m_Volume; }
    bool                GetMusicOn() const                      { return m_MusicOn != 0; }
    bool                GetFading() const                       { return m_Fading != 0; }
    const char*         GetRequestedSong() const                { return m_RequestedSong; }
    int                 FadeVolume() const;                     // the volume a music check uses

    static void         ShutDownJukeBoxCallback();

private:
    static void         CopyName(char* to, const char* name);   // cut to 254 characters; null empties
    const char*         SongName(uint32_t index) const;         // null for -1 or past the end

    int32_t             m_Volume;
    char                m_RequestedSong[kNameLength];
    char                m_FadeTarget[kNameLength];
    int32_t             m_Fading;
    int32_t             m_MusicOn;
    int32_t             m_FadeToNewSong;
    float               m_FadeDuration;
    float               m_FadeElapsed;
    const char*         (*m_pNextSongCallback)();
};

extern CJukeBox* g_pJukeBox;
