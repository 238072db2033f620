#include <cstdio>

int main() {
    std::puts("hillwreck");
    return 0;
}
