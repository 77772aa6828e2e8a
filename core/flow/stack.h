#pragma once

// Stack: a last-in, first-out store of values, the container both solvers use for their
// walks. Push puts a value on top, Pop takes the top one back, StackCount says how many
// are held. Values are held by value: a copy of a number or text, the same pointer for a
// pointer (so an object pushed by reference comes back as that very object).
//
// Popping an empty stack throws StackError with code 0x80041387, source "cStack::Pop" and
// description "Stack is empty"; the stack stays empty and usable. Callers test StackCount
// before each Pop, so in a correct program the error never happens.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvelo {

// A run-time error raised with a numeric code, the routine that raised it and a description.
class StackError : public std::runtime_error {
 public:
  static constexpr std::uint32_t kEmptyCode = 0x80041387u;

  StackError(std::uint32_t code, std::string source, std::string description)
      : std::runtime_error(description),
        m_code(code),
        m_source(std::move(source)),
        m_description(std::move(description)) {}

  [[nodiscard]] std::uint32_t code() const { return m_code; }
  // The code read as a signed 32-bit number (-2147216505 for an empty stack).
  [[nodiscard]] std::int32_t signedCode() const { return static_cast<std::int32_t>(m_code); }
  [[nodiscard]] const std::string& source() const { return m_source; }
  [[nodiscard]] const std::string& description() const { return m_description; }

 private:
  std::uint32_t m_code;
  std::string m_source;
  std::string m_description;
};

template <class T>
class Stack {
 public:
  void Push(T value) { m_values.push_back(std::move(value)); }

  // Removes and returns the top value. \throws StackError when the stack is empty.
  T Pop() {
    if (m_values.empty()) throw StackError(StackError::kEmptyCode, "cStack::Pop", "Stack is empty");
    T top = std::move(m_values.back());
    m_values.pop_back();
    return top;
  }

  [[nodiscard]] std::size_t StackCount() const { return m_values.size(); }

 private:
  std::vector<T> m_values;  // bottom first: the top is the last element
};

}  // namespace tarvelo
