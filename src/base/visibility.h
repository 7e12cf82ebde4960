#pragma once

/// For the declaration of a variable that is read on every GL call. It tells the compiler that the
/// definition is in this library, which saves the load from the global offset table.
#define QOR_LOCAL [[gnu::visibility("hidden")]]
