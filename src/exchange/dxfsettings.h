// The DXF settings of the exchange formats, which start-up reads from the preferences and the DXF
// options dialog edits: the drawing scale and the two text heights.
#pragma once

extern float DXFsca; // DXF drawing units per model centimetre
extern float DXFtx0; // small DXF text height
extern float DXFtx1; // large DXF text height

// DXFsca 1, text heights 0, the DXF options and picture sequence dialogs never placed.
void DxfSettings_Reset();
