// Stand-in for the DXF settings that start-up reads from the preferences, until the exchange
// formats define them. Replace with the exchange module's own definitions; keep the names.
#pragma once

extern float DXFsca; // DXF drawing units per model centimetre
extern float DXFtx0; // small DXF text height
extern float DXFtx1; // large DXF text height

// DXFsca 1, text heights 0.
void Dxf_StandinReset();
