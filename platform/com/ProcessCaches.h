#pragma once
// The caches that live as long as the process, named in one place. Each cache's own code
// registers it when its library loads, with the rule by which it empties itself and a way to
// empty it; EmptyProcessCaches empties them all, for tests that must not see what earlier ones
// left behind. Emptying never changes what an object alive already holds: later ones read,
// build or share anew.
//
// | cache                 | code                                    | empties by itself                               |
// |-----------------------|-----------------------------------------|-------------------------------------------------|
// | class registry        | platform/com/Registry.cpp               | an entry, when its file changed or was just     |
// |                       |                                         | written                                         |
// | element names         | platform/runtime/Parameters.cpp         | never, nor here: collections alive key their    |
// |                       |                                         | elements by these very names                    |
// | collection name order | platform/runtime/Parameters.cpp         | when a collection of other names is sorted      |
// | device information    | platform/runtime/RuntimeXml.cpp         | an entry, when its file changed, was just       |
// |                       |                                         | written or no longer reads                      |
// | language dictionary   | platform/runtime/LanguageDictionary.cpp | when a file or text of other content is loaded  |
// | trace switches        | core/Trace.cpp                          | never: a thread keeps the first value it read   |
// |                       |                                         | (emptied here for the calling thread)           |
// | element descriptions  | datamodel/ElementDescriptions.cpp       | never; a place keeps the first 4 variants       |
// | element translations  | datamodel/ElementDescriptions.cpp       | the oldest, beyond 8 of a place                 |
// | built model           | dictionary/BuiltModel.cpp               | when the next model is built                    |
//
// A library linked into a program and loaded beside it as well registers its caches twice:
// each copy empties its own.

#include <functional>
#include <string>
#include <vector>

namespace com {

struct ProcessCache {
    std::string name;
    std::string emptiesWhen;      // the cache's own rule
    std::function<void()> empty;  // nullptr for a cache that must not be emptied
};

// Registers a cache; true, so that a source can register from the initialiser of a constant.
bool RegisterProcessCache(std::string name, std::string emptiesWhen, std::function<void()> empty);
// Every registered cache, in the order they registered.
std::vector<ProcessCache> ProcessCaches();
// Empties every cache that can be emptied.
void EmptyProcessCaches();

}  // namespace com
