#include "engine/base.h"

int main()
{
    engine::log("shyglimpse");
    return 0;
}
