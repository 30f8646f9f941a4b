#include <cstdio>

int main()
{
    std::puts("brenmoor-cli");
    return 0;
}
