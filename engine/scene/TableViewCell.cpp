/*
 * Allocates a cell and runs its init() before handing it out.
 */
#include "engine/scene/TableViewCell.h"

namespace engine {

Ref<TableViewCell> TableViewCell::create() {
    auto cell = make<TableViewCell>();
    cell->init();
    return cell;
}

}  // namespace engine
