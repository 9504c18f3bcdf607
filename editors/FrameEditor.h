#pragma once
// The frame's page in the object editor: "Preview:" and the frame itself in
// a window beside it, drawn as the image browser draws it.

#include "editors/ObjectEditor.h"

class CFrame;
class CWindowedBrowsableImage;

class CFrameEditor : public CCustomEditor {
public:
                            CFrameEditor();
                            ~CFrameEditor() override {}    // the window is the pane's

    void                    Attatch(CJWindow* pane, CJWindow* previous, CObject* object, CObject* edited) override;
    bool                    ParentNotify(CJWindow*, CNotifyMessage) override   { return false; }

    CFrame*                 GetEditedFrame() const      { return m_pEditedFrame; }
    CWindowedBrowsableImage* GetImageWindow() const     { return m_pImageWindow; }

private:
    CFrame*                 m_pEditedFrame;
    CWindowedBrowsableImage* m_pImageWindow;            // owned by the pane
};
