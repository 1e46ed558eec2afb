/*
 * Default cell operations: every cell gets a default-constructed aCellLook, and the edit and click
 * operations leave their arguments as they are.
 */
#include "aDrawGrid.h"

aCellLook aDrawGrid::CellLook(int32_t, int32_t) const {
    return aCellLook();
}

void aDrawGrid::CanEdit(int32_t, int32_t, bool&) {}

void aDrawGrid::GetEditText(int32_t, int32_t, std::string&) {}

void aDrawGrid::SetEditText(int32_t, int32_t, aStrd) {}

void aDrawGrid::CellClick(int32_t, int32_t) {}

void aDrawGrid::CellDblClick(int32_t, int32_t) {}
