#include <cstdio>

int main() {
    std::puts("Meadowby");
    return 0;
}
