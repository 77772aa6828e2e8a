#pragma once

// A window of a category open in another program, as the tests of the front-ends stand for
// it: the category's lock taken as a window takes it, held until the value goes.

#include <filesystem>
#include <memory>
#include <string>

#include "data/category_profile.h"

namespace tarvelo::testing {

class WindowHoldingCategory {
 public:
  // Takes the category's lock for "ventana"; held() is false, and problem() says why, when
  // the lock cannot be taken.
  WindowHoldingCategory(const CategoryProfile& profile, const std::filesystem::path& appFolder);
  ~WindowHoldingCategory();
  WindowHoldingCategory(const WindowHoldingCategory&) = delete;
  WindowHoldingCategory& operator=(const WindowHoldingCategory&) = delete;

  [[nodiscard]] bool held() const { return m_lock != nullptr; }
  [[nodiscard]] const std::string& problem() const { return m_problem; }

 private:
  struct Lock;
  std::unique_ptr<Lock> m_lock;
  std::string m_problem;
};

}  // namespace tarvelo::testing
