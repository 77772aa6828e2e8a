/*
 * Acquires the category's lock once, at construction, and keeps either the lock or the failure's
 * message; a failure is not thrown or retried.
 */
#include "testing/window_holding_category.h"

#include <utility>

#include "saved/category_lock.h"

namespace tarvelo::testing {

struct WindowHoldingCategory::Lock {
  CategoryLock lock;
};

WindowHoldingCategory::WindowHoldingCategory(const CategoryProfile& profile,
                                             const std::filesystem::path& appFolder) {
  auto lock = CategoryLock::Acquire(profile, appFolder, "ventana");
  if (lock.ok()) {
    m_lock = std::make_unique<Lock>(Lock{std::move(lock.value())});
  } else {
    m_problem = lock.error().message();
  }
}

// Defaulted here, where Lock is complete, because unique_ptr cannot delete an incomplete type.
WindowHoldingCategory::~WindowHoldingCategory() = default;

}  // namespace tarvelo::testing
