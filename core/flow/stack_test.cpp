/*
 * Checks the stack's order, count, error on an empty Pop, and the way numbers and shared pointers
 * come back from it.
 */
#include "flow/stack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarvelo {
namespace {

TEST(Stack, PopsInReverseOrderOfPushing) {
  Stack<int> stack;
  EXPECT_EQ(stack.StackCount(), 0u);
  stack.Push(1);
  stack.Push(2);
  stack.Push(3);
  EXPECT_EQ(stack.StackCount(), 3u);
  EXPECT_EQ(stack.Pop(), 3);
  EXPECT_EQ(stack.StackCount(), 2u);
  EXPECT_EQ(stack.Pop(), 2);
  EXPECT_EQ(stack.StackCount(), 1u);
  EXPECT_EQ(stack.Pop(), 1);
  EXPECT_EQ(stack.StackCount(), 0u);
}

TEST(Stack, HoldsTheSameValueTwice) {
  Stack<std::string> stack;
  stack.Push("Materia");
  stack.Push("Materia");
  EXPECT_EQ(stack.StackCount(), 2u);
  EXPECT_EQ(stack.Pop(), "Materia");
  EXPECT_EQ(stack.Pop(), "Materia");
  EXPECT_EQ(stack.StackCount(), 0u);
}

TEST(Stack, PoppingAnEmptyStackFailsWithItsErrorAndLeavesItUsable) {
  Stack<int> stack;
  try {
    (void)stack.Pop();
    // Reached only if Pop did not throw; FAIL then ends the test at once.
    FAIL() << "Pop on an empty stack returned";
  } catch (const StackError& error) {
    EXPECT_EQ(error.code(), 0x80041387u);
    // The same 32 bits read as signed: 2147750791 - 4294967296 = -2147216505.
    EXPECT_EQ(error.signedCode(), -2147216505);
    EXPECT_EQ(error.source(), "cStack::Pop");
    EXPECT_EQ(error.description(), "Stack is empty");
    EXPECT_STREQ(error.what(), "Stack is empty");
  }
  EXPECT_EQ(stack.StackCount(), 0u);
  // The failed Pop must not have changed the count or the contents, so one Push and one Pop work
  // as on a new stack.
  stack.Push(7);
  EXPECT_EQ(stack.StackCount(), 1u);
  EXPECT_EQ(stack.Pop(), 7);
  EXPECT_THROW((void)stack.Pop(), StackError);
}

// The stack moves or copies the pointer, not the string, so a change made through the popped
// pointer is seen through the first one.
TEST(Stack, AnObjectPushedByReferenceComesBackAsThatObject) {
  auto course = std::make_shared<std::string>("Análisis");
  Stack<std::shared_ptr<std::string>> stack;
  stack.Push(course);
  const std::shared_ptr<std::string> popped = stack.Pop();
  EXPECT_EQ(popped.get(), course.get());
  *popped += " II";
  EXPECT_EQ(*course, "Análisis II");
}

TEST(Stack, ANumberComesBackAsACopy) {
  int turns = 3;
  Stack<int> stack;
  // Push takes its argument by value, so the later change to turns cannot reach the stored 3.
  stack.Push(turns);
  turns = 5;
  EXPECT_EQ(stack.Pop(), 3);
}

}  // namespace
}  // namespace tarvelo
