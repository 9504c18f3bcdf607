/*
 * Gives each engine message class its type id, asked of CMessage under the class's own name while
 * statics are initialized; the message constructors in the header pass these values on to
 * CMessage.
 */
#include "framework/EngineMessages.h"

uint32_t CChangedGammaMessage::MessageID        = CMessage::GetMessageTypeID("CChangedGammaMessage");
uint32_t CChangedAntiAliasingMessage::MessageID = CMessage::GetMessageTypeID("CChangedAntiAliasingMessage");
uint32_t CCharacterTypedMessage::MessageID      = CMessage::GetMessageTypeID("CCharacterTypedMessage");
uint32_t CDoIdleProcessingMessage::MessageID    = CMessage::GetMessageTypeID("CDoIdleProcessingMessage");
uint32_t CPlaySoundMessage::MessageID           = CMessage::GetMessageTypeID("CPlaySoundMessage");
uint32_t CGetConfigControlWindowPluginMessage::sm_GetConfigControlWindowPluginMessageID =
    CMessage::GetMessageTypeID("CGetConfigControlWindowPluginMessage");
