#pragma once
// Extra per-pixel planes an image file supplies with its picture (a depth
// buffer, surface normals), carried by the frame as the dynamic property
// "Channel List3": a list of typed channels, each owning a frame of the plane.

#include <cstdint>

#include "foundation/Array.h"
#include "objects/Object.h"

class CFrame;
class CFrameInterface;
class CPObjectProperty;

class CFrameChannel : public CObject {
    DECLARE_CLASS_INFO(CFrameChannel)
public:
    enum CChannelType : uint32_t {
        kZBuffer                = 0,                    // "ZBuffer"
        kNormals                = 1                     // "Normals"
    };

                            CFrameChannel();
                            ~CFrameChannel() override;  // the frame too

    uint32_t                m_ChannelType;              // "ChannelType"
    CFrame*                 m_pChannel;                 // "Channel"; owned
};

class CFrameChannelList : public CObject {
    DECLARE_CLASS_INFO(CFrameChannelList)
public:
                            CFrameChannelList();
                            ~CFrameChannelList() override;  // the channels too

    uint32_t                AddChannel(CFrameChannel::CChannelType type, CFrame* frame);  // the frame is owned; its index
    CFrame*                 GetChannel(CFrameChannel::CChannelType type) const;           // the first of the type
    // On a frame: the list is created and attached when the frame has none.
    static uint32_t         AddChannel(CFrameInterface* target, CFrameChannel::CChannelType type, CFrame* frame);
    static CFrame*          GetChannel(const CFrameInterface* target, CFrameChannel::CChannelType type);
    static void             RemoveChannels(CFrameInterface* target);    // the list and every channel
    static CPObjectProperty* GetPropertyDescriptor();   // "Channel List3"

    CArrayPOD<CFrameChannel*> m_Channels;               // "Channels/Channels"; owned
};

void                        RegisterFrameChannelListDynamicProperties();
