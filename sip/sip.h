#pragma once

// The whole public interface of the stack.
