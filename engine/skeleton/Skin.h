#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

// Attachments by slot and by the name the skeleton uses for them (the skin's key, which may
// differ from the attachment's own name).
class Skin {
 public:
  Skin(std::string name, size_t slotCount) : name_(std::move(name)), slots_(slotCount) {}

  const std::string& getName() const { return name_; }
  // Replaces an attachment of the same key.
  void add(int slotIndex, std::string key, std::unique_ptr<Attachment> attachment);
  const Attachment* find(int slotIndex, std::string_view key) const;
  // The stored key equal to `key`, for holding on to without copying; null when absent.
  const std::string* findKey(int slotIndex, std::string_view key) const;
  // Calls visit(key, attachment) for every attachment of the slot.
  template <typename Visit>
  void forEach(int slotIndex, Visit&& visit) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return;
    for (const auto& [key, attachment] : slots_[slotIndex]) visit(key, *attachment);
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using SlotAttachments =
      std::unordered_map<std::string, std::unique_ptr<Attachment>, Hash, std::equal_to<>>;

  const SlotAttachments::value_type* entry(int slotIndex, std::string_view key) const;

  std::string name_;
  std::vector<SlotAttachments> slots_;
};

}  // namespace engine
