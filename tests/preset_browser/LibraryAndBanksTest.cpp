#include "tests/preset_browser/BrowserTestSupport.h"
