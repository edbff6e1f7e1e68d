// The frame the object mesh builders share (meshobjects.cpp, meshforms.cpp): the gate, the two
// plain colours, the vertex arrays, the result colouring and the two passes.
#pragma once

#include "elementi/objects.h"
#include "glview/mesh.h"
#include "support/colour.h"

#include <cstdint>
#include <vector>

struct ObjtMesh {
    int32_t i = 0;      // the object
    int32_t n = 0;      // vertex slots
    float scale = 1.0f; // the recorder's model-to-viewer scale
    CGDC colour[2];     // front (cUP) and back (cDN) plain colours
    std::vector<Point3D> points, normals;
    std::vector<CGDC> colours;   // 2n, or empty without result colours
    std::vector<int32_t> counts; // n, or empty
    std::vector<int32_t> source; // the mini-face each slot was taken from
    bool bad = false;            // a slot asked for a mini-face outside the object's run
};

// The arrays every object mesh is built in, one a thread, so that a scene build allocates only
// for its largest object; ObjtMeshBegin sets them up afresh.
ObjtMesh &ObjtMeshScratch();

// Whether object i is drawn by a form builder: visible with use code 0.
bool ObjtMeshGate(int32_t i);

// Sets up the frame for object i with n slots (normals too when asked); false when nothing can be
// recorded (no slots, memory).
bool ObjtMeshBegin(ObjtMesh *m, const MeshRecorder &rec, int32_t i, int64_t n, bool normals);

// Slot k takes corner c of mini-face mf (which must lie in the object's run; a slot or mini-face
// out of range marks the mesh bad, and a bad mesh records nothing).
void ObjtMeshSlot(ObjtMesh *m, int32_t k, int32_t mf, int32_t c);

// Assembles the result colours.
void ObjtMeshAssemble(ObjtMesh *m);

// One polygon (3 or 4 slots, in the order given) of the front pass (back false, the front colours)
// or of the back pass (the back colours).
void ObjtMeshFace(MeshRecorder &rec, const ObjtMesh &m, bool back, int32_t count, int32_t a, int32_t b,
                  int32_t c, int32_t d = 0);

// Sets the plain colour of a pass.
void ObjtMeshPass(MeshRecorder &rec, const ObjtMesh &m, bool back);
