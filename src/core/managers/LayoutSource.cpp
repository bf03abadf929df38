/*
 * Resolves a source on each call, so a key follows the current tree; a null record counts as none.
 */
#include "core/managers/LayoutSource.h"

#include "core/managers/LayoutManager.h"

namespace dromly {

const platform::Value* LayoutSource::record() const {
    if (!_record)
        return LayoutManager::ask(_key);
    if (_record->is_string())
        return LayoutManager::ask(_record->get_ref<const std::string&>());
    return _record->is_null() ? nullptr : _record;
}

}  // namespace dromly
