// Linked with every object of one core layer and only the layers below it: a layer
// that uses code of a higher layer fails to link here.
int main()
{
    return 0;
}
