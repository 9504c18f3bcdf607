#pragma once
// Engine messages offered to every game plug-in. Each keeps its type id in a
// static, taken from its type name before the program starts; the sender
// builds the message on its stack and hands it to the plug-in manager.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Message.h"

class CJWindow;

// The screen brightness changed: whoever keeps pictures built for the old
// gamma rebuilds them.
class CChangedGammaMessage : public CMessage {
public:
    explicit            CChangedGammaMessage(float gamma) : CMessage(MessageID), m_Gamma(gamma) {}
    float               GetGamma() const                    { return m_Gamma; }

    static uint32_t     MessageID;                          // "CChangedGammaMessage"

private:
    float               m_Gamma;
};

// Something drawn anti-aliased changed shape (a sequence's offsets, for one):
// whoever keeps pre-rendered edges rebuilds them.
class CChangedAntiAliasingMessage : public CMessage {
public:
                        CChangedAntiAliasingMessage() : CMessage(MessageID) {}

    static uint32_t     MessageID;                          // "CChangedAntiAliasingMessage"
};

// A character was typed into the screen window.
class CCharacterTypedMessage : public CMessage {
public:
    explicit            CCharacterTypedMessage(uint32_t character) : CMessage(MessageID), m_Character(character) {}
    uint32_t            GetCharacter() const                { return m_Character; }

    static uint32_t     MessageID;                          // "CCharacterTypedMessage"

private:
    uint32_t            m_Character;
};

// A quiet moment: background chores (the music check) may run.
class CDoIdleProcessingMessage : public CMessage {
public:
                        CDoIdleProcessingMessage() : CMessage(MessageID) {}

    static uint32_t     MessageID;                          // "CDoIdleProcessingMessage"
};

// A control asks for a sound of the sound list by name.
class CPlaySoundMessage : public CMessage {
public:
    explicit            CPlaySoundMessage(const CJString& name) : CMessage(MessageID), m_SoundName(name) {}
    explicit            CPlaySoundMessage(const char* name) : CMessage(MessageID), m_SoundName(name) {}
    const CJString&     GetSoundName() const                { return m_SoundName; }

    static uint32_t     MessageID;                          // "CPlaySoundMessage"

private:
    CJString            m_SoundName;
};

// The controls dialog asks the game for a window of its own to add; the game
// object answers it directly, never through the manager.
class CGetConfigControlWindowPluginMessage : public CMessage {
public:
                        CGetConfigControlWindowPluginMessage(CJWindow* dialog, CJWindow* parent)
                            : CMessage(sm_GetConfigControlWindowPluginMessageID),
                              m_pDialog(dialog), m_pParent(parent), m_pWindow(nullptr) {}

    CJWindow*           GetDialog() const                   { return m_pDialog; }
    CJWindow*           GetParent() const                   { return m_pParent; }
    CJWindow*           GetWindow() const                   { return m_pWindow; }
    void                SetWindow(CJWindow* window)         { m_pWindow = window; }     // added below the bindings

    static uint32_t     sm_GetConfigControlWindowPluginMessageID;  // "CGetConfigControlWindowPluginMessage"

private:
    CJWindow*           m_pDialog;
    CJWindow*           m_pParent;
    CJWindow*           m_pWindow;                          // null at sending
};
