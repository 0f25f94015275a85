#pragma once
#include <string>

#include "engine/core/PropertyList.h"

// Reads a menu description: a property list whose array "menuItems" holds one dictionary per
// entry with "name", "count", optional "subItems" and an optional "back" flag. An entry's
// pictures live in a folder named after it next to the file. A missing or broken file reads as
// a menu without entries.
class ZQMenuPListInfo {
 public:
  explicit ZQMenuPListInfo(const std::string& plistFile);

  int getMenuCount() const;
  // Null when the index is out of range or the entry is not a dictionary.
  const engine::PListValue* getMenuItemInfo(int index) const;
  std::string getMenuItemName(int index) const;
  std::string getMenuItemName(const engine::PListValue& item) const;
  int getMenuItemCount(int index) const;
  int getMenuItemCount(const engine::PListValue& item) const;
  // −1 when no entry has the name.
  int getMenuItemIndexByName(const std::string& name) const;

  // The file's folder with its trailing "/", or "" for a bare file name.
  std::string getMenuPath() const;
  // The menu path + the entry's name + "/".
  std::string getMenuItemPath(int index) const;
  std::string getMenuItemPath(const engine::PListValue& item) const;

  // The entry's "subItems", or null.
  const engine::PListValue* getSubMenuItemsInfo(int index) const;
  bool haveSubMenuItems(int index) const { return getSubMenuItemsInfo(index) != nullptr; }
  bool haveBackButton(int index) const;
  bool haveBackButton(const engine::PListValue& item) const;

 private:
  const engine::PListValue& items() const { return root_["menuItems"]; }
  // The entry, or a null value.
  const engine::PListValue& entry(int index) const;

  std::string file_;
  engine::PListValue root_;
};
