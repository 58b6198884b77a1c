// The demo host: plays the ERP that loads the sales plug-in.
int main() { return 0; }
