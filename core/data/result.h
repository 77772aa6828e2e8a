#pragma once

// Error values of the data layer. Readers and writers never throw for bad input or a
// failing file: they return a Result that either holds the value or says what went
// wrong and where (file, line), in Spanish, ready to be shown to the clerk.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarvelo {

// What an operation needs the clerk to agree to before it goes ahead: the question (UTF-8),
// and what would be lost from the saved data (the history keeps it). The window asks it;
// the command line takes --confirmar for the answer.
struct Confirmation {
  std::string question;
  std::vector<std::string> droppedMembers = {};
  std::vector<std::string> droppedOptions = {};
};

struct Error {
  std::string file = {};    // the path as the clerk would recognise it; empty when no file is involved
  int line = 0;             // 1-based line in `file`; 0 when the problem is not on one line
  std::string reason = {};  // Spanish sentence fragment: what is wrong
  // The preference-table row the problem is in, when it was found in a table rather than
  // read from a file (the solvers' checks of the values): the caller that knows which file
  // the table came from names that file and the row's line (data/table_location.h).
  std::optional<int> row = std::nullopt;
  // Set when the operation did nothing only because the clerk must agree first: answered
  // yes, the same operation confirmed goes ahead.
  std::optional<Confirmation> confirmation = std::nullopt;

  [[nodiscard]] bool needsConfirmation() const { return confirmation.has_value(); }
  // Set when what could not be read is a copy of the saved data that the history kept and
  // that is damaged (a file missing, or not the one saved): what is wrong with it
  // ("le falta Datos.txt"). Such a copy is never restored, nor taken for a whole one.
  std::optional<std::string> copyDamage = std::nullopt;
  [[nodiscard]] bool isDamagedCopy() const { return copyDamage.has_value(); }

  // "Archivo: <file>, línea <line>: <reason>", leaving out what is not known.
  [[nodiscard]] std::string message() const;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_state(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : m_state(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
  explicit operator bool() const { return ok(); }

  /// \pre ok()
  [[nodiscard]] T& value() & {
    assert(ok());
    return std::get<T>(m_state);
  }
  [[nodiscard]] const T& value() const& {
    assert(ok());
    return std::get<T>(m_state);
  }
  [[nodiscard]] T&& value() && {
    assert(ok());
    return std::get<T>(std::move(m_state));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  /// \pre !ok()
  [[nodiscard]] const Error& error() const {
    assert(!ok());
    return std::get<Error>(m_state);
  }

 private:
  std::variant<T, Error> m_state;
};

// The result of an operation that produces nothing but may fail.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT(google-explicit-constructor)
  static Status Ok() { return {}; }

  [[nodiscard]] bool ok() const { return !m_failed; }
  explicit operator bool() const { return ok(); }
  /// \pre !ok()
  [[nodiscard]] const Error& error() const {
    assert(m_failed);
    return m_error;
  }

 private:
  Error m_error;
  bool m_failed = false;
};

}  // namespace tarvelo
