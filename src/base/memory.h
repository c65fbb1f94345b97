#pragma once
// How the process uses memory when the user has capped it.

namespace sorvida {

// Under a cap on address space (ulimit -v), glibc's default of one malloc
// arena per thread, each reserving 64 MB of address space, exhausts the cap
// long before memory itself runs short: a make that needs 400 MB failed at
// 1.5 GB. With the cap set, two arenas are shared by all threads. Front ends
// call it once, first thing in main().
void fitMallocToAddressLimit();

}  // namespace sorvida
