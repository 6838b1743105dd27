#pragma once
// How a frame process sets up its heap before it loads any DTM.

namespace host {

// One command loads the dictionary, builds a whole model and reads a project in a fresh process,
// a few megabytes of small blocks; faulting them in 4 KB at a time costs more than half of its
// time. So the heap grows in one piece marked for 2 MB pages (where the system offers them on
// request), and what is freed stays for the next block. Only whole 2 MB pages of the heap can be
// such pages: the rest of the one the heap started in, before the first boundary, is set aside
// untouched, so that the blocks of the command all come from the whole ones. Without that offer
// nothing changes but the advice. Called once, first thing in main.
void prepareProcessHeap();

}  // namespace host
