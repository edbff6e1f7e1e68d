// The empty model of the wizards.
#include "wizards/wizardmodel.h"

#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/visibility.h"
#include "persist/elemio.h"
#include "persist/undo.h"
#include "persist/projectfile.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/reset.h"
#include "shell/startdefaults.h"

void Wizard_ClearModel() {
    ReleaseModelResources();
    NGrup = NCamr = NPlin = NLin_ = NMini = NObjt = NSorg = NHole = NFace = NPunt = 0;
    ResetDocumentState();
    MaskLayerZone();
    FileToSave(0);
}

void Wizard_FinishModel() {
    DeletePts();
    MaskLayerZone();
    FileToSave(1);
}

int32_t Wizard_AskToSaveChanges() {
    if (Changed == 0) return 1;
    const int answer = SaveChangesAlert("SaveChangesWizard");
    if (answer == 2) return 0;
    // Saved as the Save command saves: into the project's file, or where the user chooses.
    if (answer == 1 && Document_SaveCommand() != 0) return 0;
    return 1;
}

int32_t Wizard_NewProject() {
    if (New(1) == 0) return 0;
    Startup_ReadFaceTemplate();
    return 1;
}
