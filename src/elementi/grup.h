// Groups: sets of faces, luminaire placements, objects, lines and polylines that the user handles
// as one. The GRUP record, the group table (record 0 kept empty), the member lists, the
// membership bookkeeping (add, find, dissolve, delete with members, and the renumbering that every
// element deletion applies) and the group transforms, which apply the element operations of each
// member kind.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One member: element kind (1, 3, 4, 6 or 7) and element number.
struct GrupMember {
    int32_t kind;
    int32_t num;
    bool operator==(const GrupMember &) const = default;
};
static_assert(sizeof(GrupMember) == 8);

struct GRUP {
    int32_t count;    // number of members
    uint32_t rgn;     // screen region handle (union of the members' regions)
    uint32_t members; // handle of the member list (memory only; 0 = none)
};
static_assert(sizeof(GRUP) == 12);

extern ElementTable<GRUP> Grup;
extern int32_t NGrup;

// The members of group g (positions 0..count - 1), or nullptr when g has none or is out of range.
GrupMember *GrupMembers(int32_t g);

// Appends an empty group: 0, or -2 when memory is short (nothing changed).
int32_t AddGrup2List();
// Appends (kind, number) at position count of group g: 0, -2 when memory is short, -50 for a
// group number out of range; the group unchanged on failure.
int32_t AddElement2Grup(int32_t g, int32_t kind, int32_t number);
// The highest-numbered group holding (kind, number), its 0-based position into *pos when pos is
// given; 0 (pos untouched) when no group holds it.
int32_t ElementInGrup(int32_t kind, int32_t number, int32_t *pos);
// number when group g holds (kind, number), else 0.
int32_t GrupContain(int32_t g, int32_t kind, int32_t number);
// Replaces the selection lists of kinds 1, 3, 4, 6 and 7 by the members of group g, taken from
// the last member to the first. 0; -108 when a list cannot grow (the five lists are then empty).
int32_t Grup2Selection(int32_t g);
// Dissolves group g: the last group's members move into slot g (g keeps its region), the table
// shrinks; the members stay elements. The group selection actG follows: g's entry goes and the
// last group's entry becomes g. 0, or -50 for a group number out of range.
int32_t ExplodeGrup(int32_t g);
// Deletes every member of group g and the group (which leaves actG as ExplodeGrup does). 0; -108
// when the members could not be listed (nothing deleted).
//
// A command that works through the selected groups (delete, ungroup) takes the last entry off
// actG and then dissolves or deletes that group, until actG is empty: the entries left keep
// naming the groups the user selected, whatever order they were selected in.
int32_t KillGrup(int32_t g);

// ---- Group transforms ----
// Each lists the members of group g (Grup2Selection; an element listed twice is taken once) and
// applies the element operation of its kind to every member: faces first, then luminaire
// placements, objects, lines and polylines. Rebuilt placements and objects keep their numbers and
// groups, so an element that is a member of other groups stays a member of them. The user's
// selection of those kinds is the same afterwards (the transforms keep every element's number).
// A group transformed in place is dissolved and made anew from its members as listed (faces,
// placements, objects, lines, polylines): the group that was last takes number g and the
// transformed group becomes number NGrup; the group selection actG follows the exchange.

// Moves every member by v (members that refuse stay where they are). 0; paramErr for a group
// number out of range, memFullErr when the members could not be listed (nothing changed).
int32_t MoveGrup(int32_t g, const Point3D *v);
// Scales every member by f along the axes of World, all about World's origin. Results as MoveGrup.
int32_t ScaleGrup(int32_t g, const Point3D *f);
// Appends a copy of every member moved by v and groups the copies as a new last group; group g is
// unchanged and a member whose copy is refused has none. Results as MoveGrup.
int32_t DuplicateGrup(int32_t g, const Point3D *v);
// Turns every member about the Z axis of World by angle (radians). With copy 0 the group is made
// anew as above. With copy non-zero every member stays where it is with its groups and a
// transformed copy of it is made; the copies form a new last group. 1; 0 at the first member that
// refuses (the lists of the user's selection restored; members already turned stay turned, group g
// keeps its number and members, no new group).
int32_t RotateGrup(int32_t g, int32_t copy, float angle);
// Mirrors every member across the XZ plane of World; copy and results as RotateGrup.
int32_t MirrorGrup(int32_t g, int32_t copy);

// Appends a group holding members: 0, or -2 when memory is short (nothing changed).
int32_t Grup_Append(const std::vector<GrupMember> &members);
// Dissolves group g and appends a group of members as the group transforms leave them: the group
// that was last takes number g, the new one is number NGrup (g itself when g was last); entries
// of actG naming either follow. An empty members list only dissolves g. 0; paramErr for g out of
// range; -2 when memory is short (nothing changed).
int32_t Grup_Replace(int32_t g, const std::vector<GrupMember> &members);

// Membership upkeep of an element deletion: element (kind, i) of a table of N elements was deleted
// and element N moved into slot i. Every group loses every member (kind, i) (the group's last
// member takes the freed position; a group left empty is dissolved), then every member (kind, N)
// becomes (kind, i).
void Grup_OnElementDeleted(int32_t kind, int32_t i, int32_t N);

// Every member (kind, from) of every group becomes (kind, to). A rebuilt element passes its
// memberships to the new record this way before the old one is deleted.
void Grup_RenameMember(int32_t kind, int32_t from, int32_t to);

// No groups, no member lists.
void Grup_Reset();
