unsigned long CallInsideSehGuard(void (*call)(void*), void* context) {
    volatile unsigned long code = 0;
    // The code is saved in the filter: inside the handler it reads as 0 under Wine.
    __try {
        call(context);
    } __except (code = _exception_code(), 1) {
    }
    return code;
}
