#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {

// A string that can travel where a Ref is expected (notification objects, user objects).
class RefString : public Ref {
 public:
  static RefString* create(std::string value) {
    RefString* s = createAutoreleased<RefString>();
    s->value_ = std::move(value);
    return s;
  }
  bool init() { return true; }
  const std::string& value() const { return value_; }

 private:
  std::string value_;
};

}  // namespace engine
