// The list of the current dialog's list control.
#include "dialogs/listdb.h"

std::vector<std::string> ListDB_name;
int32_t ListDB_items = 0;
int32_t ListDB_active = 0;

void ListDB_Reset() {
    ListDB_name.clear();
    ListDB_items = 0;
    ListDB_active = 0;
}
