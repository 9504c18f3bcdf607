#pragma once
// The sequence's page in the object editor ("Image"): under "Preview:", the
// "Show Hot Spot" box, "Show Coordinates" when the sequence carries a list of
// coordinates, play and pause radios, "|<" and ">|" (the Left and Right keys)
// that pause and step one frame, and the playing sequence below them. The
// object editor of a sequence also gains a "File" menu whose "Save As AVI"
// exports the sequence as pictures and a movie and says where they went.

#include "editors/ObjectEditor.h"

class CJButton;
class CJCheckBox;
class CSequence;
class CSequenceBrowserItem;
class CWindowedBrowsableImage;

class CSequenceEditor : public CCustomEditor {
public:
                            CSequenceEditor();
                            ~CSequenceEditor() override {}     // the windows are the pane's

    void                    Attatch(CJWindow* pane, CJWindow* below, CObject* object, CObject* edited) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJCheckBox*             GetHotSpotBox() const       { return m_pHotSpotBox; }
    CJCheckBox*             GetCoordinatesBox() const   { return m_pCoordinatesBox; }  // null without a list
    CJButton*               GetPlayButton() const       { return m_pPlayButton; }
    CJButton*               GetPauseButton() const      { return m_pPauseButton; }
    CJButton*               GetPreviousButton() const   { return m_pPreviousButton; }
    CJButton*               GetNextButton() const       { return m_pNextButton; }
    CWindowedBrowsableImage* GetPreview() const         { return m_pPreview; }
    CSequenceBrowserItem*   GetItem() const             { return m_pItem; }

private:
    CJCheckBox*             m_pHotSpotBox;
    CJCheckBox*             m_pCoordinatesBox;
    CJButton*               m_pPlayButton;
    CJButton*               m_pPauseButton;
    CJButton*               m_pPreviousButton;
    CJButton*               m_pNextButton;
    CWindowedBrowsableImage* m_pPreview;
    CSequenceBrowserItem*   m_pItem;                    // the preview's
};
