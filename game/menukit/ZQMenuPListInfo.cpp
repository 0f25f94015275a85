/*
 * Answers questions about a menu from a property list that is parsed once, in the constructor.
 * Lookups by index go through entry(), which gives a shared null value for a bad index, so the
 * getters built on it need no range check of their own.
 */
#include "game/menukit/ZQMenuPListInfo.h"

#include "game/framework/QXUtils.h"

using engine::PListValue;

namespace {
// Lives as long as the program because entry() returns a reference, which must outlast the call.
const PListValue kNothing;
}

ZQMenuPListInfo::ZQMenuPListInfo(const std::string& plistFile)
    : file_(plistFile), root_(engine::PropertyList::readFile(plistFile)) {}

int ZQMenuPListInfo::getMenuCount() const {
  return items().isArray() ? static_cast<int>(items().size()) : 0;
}

const PListValue& ZQMenuPListInfo::entry(int index) const {
  if (index < 0 || index >= getMenuCount()) return kNothing;
  return items().at(static_cast<size_t>(index));
}

// The pointer leads into root_ and is not a copy, so it must not be used after this object is
// gone.
const PListValue* ZQMenuPListInfo::getMenuItemInfo(int index) const {
  const PListValue& item = entry(index);
  return item.isDict() ? &item : nullptr;
}

std::string ZQMenuPListInfo::getMenuItemName(int index) const { return getMenuItemName(entry(index)); }

std::string ZQMenuPListInfo::getMenuItemName(const PListValue& item) const { return item["name"].asString(); }

int ZQMenuPListInfo::getMenuItemCount(int index) const { return getMenuItemCount(entry(index)); }

int ZQMenuPListInfo::getMenuItemCount(const PListValue& item) const { return item["count"].asInt(); }

// The first match wins when a name occurs twice. Entries without a "name" are passed over, so even
// a search for "" does not find them.
int ZQMenuPListInfo::getMenuItemIndexByName(const std::string& name) const {
  for (int i = 0; i < getMenuCount(); ++i) {
    const PListValue* value = entry(i).find("name");
    if (value && value->asString() == name) return i;
  }
  return -1;
}

std::string ZQMenuPListInfo::getMenuPath() const { return QXUtils::getFilePath(file_); }

std::string ZQMenuPListInfo::getMenuItemPath(int index) const { return getMenuItemPath(entry(index)); }

std::string ZQMenuPListInfo::getMenuItemPath(const PListValue& item) const {
  // For "menus/main.plist" and an entry named "cake" this gives "menus/cake/".
  return getMenuPath() + getMenuItemName(item) + "/";
}

const PListValue* ZQMenuPListInfo::getSubMenuItemsInfo(int index) const {
  const PListValue* sub = entry(index).find("subItems");
  return sub && !sub->isNull() ? sub : nullptr;
}

bool ZQMenuPListInfo::haveBackButton(int index) const { return haveBackButton(entry(index)); }

bool ZQMenuPListInfo::haveBackButton(const PListValue& item) const {
  const PListValue* back = item.find("back");
  if (!back || back->asString().empty()) return false;
  return back->asBool();
}
