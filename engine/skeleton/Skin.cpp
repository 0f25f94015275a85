/*
 * Keeps one hash map of attachments per slot, with both lookups going through a shared
 * bounds-checked search that gives null for a bad slot or key.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::add(int slotIndex, std::string key, std::unique_ptr<Attachment> attachment) {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return;
  // A duplicate key keeps its stored string and destroys the old attachment, so pointers from
  // findKey survive but those from find do not.
  slots_[slotIndex].insert_or_assign(std::move(key), std::move(attachment));
}

const Skin::SlotAttachments::value_type* Skin::entry(int slotIndex, std::string_view key) const {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return nullptr;
  auto it = slots_[slotIndex].find(key);
  return it == slots_[slotIndex].end() ? nullptr : &*it;
}

const Attachment* Skin::find(int slotIndex, std::string_view key) const {
  const auto* found = entry(slotIndex, key);
  return found ? found->second.get() : nullptr;
}

const std::string* Skin::findKey(int slotIndex, std::string_view key) const {
  const auto* found = entry(slotIndex, key);
  return found ? &found->first : nullptr;
}

}  // namespace engine
