// Desktop program entry; the SDL host replaces this.
int main() { return 0; }
