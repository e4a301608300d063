// The block stack of open structures. The per-kind stacks (FOR table, WHILE, REPEAT, IF,
// CASE) know their own depth; this one records how the kinds interleave, which is what
// error 7 (a structure closed out of order) and EXIT (the innermost loop) need.
#include "compiler/blocks.h"

#include "compiler/errors.h"

namespace compiler {

namespace {
constexpr int kErrorWrongClose = 7;
}

void push_block(CompilerState& s, int code) {
  if (s.block_depth >= kMaxBlocks) return;
  s.blocks[s.block_depth] = code;
  ++s.block_depth;
}

void pop_block(CompilerState& s, int code) {
  if (s.block_depth > 0) --s.block_depth;
  // An empty stack compares against whatever slot 0 last held: closers check their own
  // depth first, so this only matters after earlier errors.
  if (s.blocks[s.block_depth] != code) report_error(s, kErrorWrongClose);
}

void resolve_exits(CompilerState& s, int loop_id) {
  while (s.exit_count > 0 && s.exits[s.exit_count - 1].loop_id == loop_id) {
    --s.exit_count;
    s.append(s.exits[s.exit_count].statement, line_text(s.i + 1));
  }
}

}  // namespace compiler
